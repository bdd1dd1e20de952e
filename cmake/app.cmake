# The Qt program pm48: the view library (linked by pm48 and the window
# tests) and the executable.
find_package(Qt6 REQUIRED COMPONENTS Widgets Svg SerialPort)

add_library(pm48_view STATIC
  src/app/accessibility.cpp
  src/app/automation.cpp
  src/app/control_widgets.cpp
  src/app/design_font.cpp
  src/app/first_expose_watch.cpp
  src/app/key_widget.cpp
  src/app/label_widget.cpp
  src/app/line_breaking.cpp
  src/app/picture_widget.cpp
  src/app/real_time_driver.cpp
  src/app/view.cpp
  src/app/pictures/pictures.qrc
)
set_target_properties(pm48_view PROPERTIES AUTOMOC ON AUTORCC ON)
target_include_directories(pm48_view PUBLIC src)
target_link_libraries(pm48_view PUBLIC pm48_core Qt6::Widgets Qt6::Svg)

# The QSerialPort backend.
if(NOT TARGET pm48_qtserial)
  include(${PROJECT_SOURCE_DIR}/cmake/qt_serial.cmake OPTIONAL)
endif()

if(TARGET pm48_qtserial)
  add_executable(pm48 src/app/main.cpp)
  set_target_properties(pm48 PROPERTIES AUTOMOC ON)
  target_compile_definitions(pm48 PRIVATE PM48_VERSION="${PROJECT_VERSION}")
  target_link_libraries(pm48 PRIVATE pm48_view pm48_qtserial)
else()
  message(STATUS "pm48: no serial backend target pm48_qtserial yet; building the view library only")
endif()
