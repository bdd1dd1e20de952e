# The serial line of pm48 over QSerialPort: the one part of src/platform that
# needs Qt, built apart from the core.
find_package(Qt6 REQUIRED COMPONENTS Core SerialPort)
add_library(pm48_qtserial STATIC ${PROJECT_SOURCE_DIR}/src/platform/qt_serial_backend.cpp)
set_target_properties(pm48_qtserial PROPERTIES AUTOMOC ON)
target_link_libraries(pm48_qtserial PUBLIC pm48_core Qt6::Core Qt6::SerialPort)
