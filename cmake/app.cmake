# SPDX-License-Identifier: GPL-3.0-or-later
# The Qt program pm48: the view library (linked by pm48 and the window
# tests) and the executable.
find_package(Qt6 REQUIRED COMPONENTS Widgets Svg SerialPort)

add_library(pm48_view STATIC
  src/app/accessibility.cpp
  src/app/automation.cpp
  src/app/control_widgets.cpp
  src/app/design_font.cpp
  src/app/first_expose_watch.cpp
  src/app/glyph_stamps.cpp
  src/app/key_widget.cpp
  src/app/label_widget.cpp
  src/app/repaint_pacer.cpp
  src/app/line_breaking.cpp
  src/app/picture_runs.cpp
  src/app/picture_widget.cpp
  src/app/real_time_driver.cpp
  src/app/record_dialog.cpp
  src/app/recording_control.cpp
  src/app/view.cpp
  src/app/window_menu.cpp
  src/app/pictures/pictures.qrc
)
set_target_properties(pm48_view PROPERTIES AUTOMOC ON AUTORCC ON)
target_include_directories(pm48_view PUBLIC src)
target_link_libraries(pm48_view PUBLIC pm48_core pm48_i18n Qt6::Widgets Qt6::Svg)

# pm48's command line and what it prints, in English and Chinese; used
# before any window exists.
find_package(Qt6 REQUIRED COMPONENTS Core LinguistTools)
add_library(pm48_cli STATIC
  src/app/command_line.cpp
  src/app/command_line_texts.cpp
)
target_include_directories(pm48_cli PUBLIC src)
target_link_libraries(pm48_cli PUBLIC pm48_core Qt6::Core)
qt_add_translations(pm48_cli
  TS_FILES ${PROJECT_SOURCE_DIR}/src/app/translations/pm48_cli_zh_CN.ts
  SOURCES src/app/command_line_texts.cpp src/about/version_text.cpp
  LUPDATE_OPTIONS -no-obsolete -locations none)

# What pm48 reads from the environment for tests and demonstrations, and
# what its automation says, in English and Chinese.
add_library(pm48_environment STATIC
  src/app/environment_values.cpp
  src/app/automation_texts.cpp
)
target_include_directories(pm48_environment PUBLIC src)
target_link_libraries(pm48_environment PUBLIC Qt6::Core)
qt_add_translations(pm48_environment
  TS_FILES ${PROJECT_SOURCE_DIR}/src/app/translations/pm48_automation_zh_CN.ts
  SOURCES src/app/automation_texts.cpp
  LUPDATE_OPTIONS -no-obsolete -locations none)
target_link_libraries(pm48_view PUBLIC pm48_environment)

add_executable(pm48 src/app/main.cpp)
set_target_properties(pm48 PROPERTIES AUTOMOC ON)
target_compile_definitions(pm48 PRIVATE PM48_VERSION="${PROJECT_VERSION}")
target_link_libraries(pm48 PRIVATE pm48_view pm48_qt_serial pm48_stop_signals pm48_cli pm48_chart_opener pm48_chart_core)
# Built with pm48: its chart window.
add_dependencies(pm48 pm48_chart_module)
