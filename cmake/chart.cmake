# SPDX-License-Identifier: GPL-3.0-or-later
# The reader of recordings, CSV and JSON Lines (simdjson: a day-long file of
# JSON Lines is a gigabyte).
find_package(simdjson REQUIRED)
add_library(pm48_row_reader STATIC src/record/row_reader.cpp)
target_link_libraries(pm48_row_reader PUBLIC pm48_core PRIVATE simdjson::simdjson)

# The chart's history store and point reduction: plain C++ on the core's
# reading, without Qt, so the tests and benchmarks drive them directly.
add_library(pm48_chart_core STATIC
  src/app/chart/axis_steps.cpp
  src/app/chart/channel.cpp
  src/app/chart/gap_rule.cpp
  src/app/chart/history.cpp
  src/app/chart/history_tier.cpp
  src/app/chart/live_history.cpp
  src/app/chart/recording_feed.cpp
  src/app/chart/reduction.cpp
  src/app/chart/span_csv.cpp
)
target_link_libraries(pm48_chart_core PUBLIC pm48_core pm48_row_reader)

# The chart window (Qt Charts): the window tests link it, and pm48 loads it
# as the module pm48-chart.so the first time its chart is asked for, so that
# Qt Charts and OpenGL stay out of a window that never shows a chart.
if(PM48_BUILD_APP)
  find_package(Qt6 REQUIRED COMPONENTS Widgets Charts Svg)
  add_library(pm48_chart_window STATIC
    src/app/chart/chart_plot.cpp
    src/app/chart/chart_view.cpp
    src/app/chart/chart_window.cpp
  )
  set_target_properties(pm48_chart_window PROPERTIES AUTOMOC ON)
  # Its texts are translated with the window's others (cmake/translations.cmake).
  target_link_libraries(pm48_chart_window PUBLIC pm48_chart_core Qt6::Widgets Qt6::Charts Qt6::Svg)

  add_library(pm48_chart_module MODULE src/app/chart/chart_module.cpp)
  target_link_libraries(pm48_chart_module PRIVATE pm48_chart_window)
  set_target_properties(pm48_chart_module PROPERTIES
    OUTPUT_NAME pm48-chart PREFIX ""
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

  # The way from the window's menu to the chart, in pm48 itself.
  set(PM48_MODULE_DIR ${CMAKE_INSTALL_LIBDIR}/pm48/modules)
  file(RELATIVE_PATH chart_module_from_bin ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${PM48_MODULE_DIR})
  add_library(pm48_chart_opener STATIC
    src/app/chart/chart_opener.cpp
    src/app/chart/chart_module_loader.cpp
  )
  set_target_properties(pm48_chart_opener PROPERTIES AUTOMOC ON)
  target_compile_definitions(pm48_chart_opener PRIVATE PM48_CHART_MODULE_FROM_BIN="${chart_module_from_bin}")
  target_link_libraries(pm48_chart_opener PUBLIC pm48_view Qt6::Widgets)
endif()
