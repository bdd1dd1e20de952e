# SPDX-License-Identifier: GPL-3.0-or-later
# The serial line of pm48 over QSerialPort, in src/qt: built apart from the
# Qt-free core, which it implements a backend of.
find_package(Qt6 REQUIRED COMPONENTS Core SerialPort)
add_library(pm48_qt_serial STATIC
  ${PROJECT_SOURCE_DIR}/src/qt/qt_serial_backend.cpp
  ${PROJECT_SOURCE_DIR}/src/qt/system_ports.cpp
)
set_target_properties(pm48_qt_serial PROPERTIES AUTOMOC ON)
target_link_libraries(pm48_qt_serial PUBLIC pm48_core Qt6::Core Qt6::SerialPort)

# The signals that ask pm48 and pm48-log to end, turned into an event of
# their Qt event loop.
add_library(pm48_stop_signals STATIC ${PROJECT_SOURCE_DIR}/src/qt/stop_signals.cpp)
set_target_properties(pm48_stop_signals PROPERTIES AUTOMOC ON)
target_include_directories(pm48_stop_signals PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(pm48_stop_signals PUBLIC Qt6::Core)
