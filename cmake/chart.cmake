# The reader of recordings, CSV and JSON Lines (simdjson: a day-long file of
# JSON Lines is a gigabyte).
find_package(simdjson REQUIRED)
add_library(pm48_row_reader STATIC src/record/row_reader.cpp)
target_link_libraries(pm48_row_reader PUBLIC pm48_core PRIVATE simdjson::simdjson)

# The chart's history store and point reduction: plain C++ on the core's
# reading, without Qt, so the tests and benchmarks drive them directly.
add_library(pm48_chart_core STATIC
  src/app/chart/channel.cpp
  src/app/chart/gap_rule.cpp
  src/app/chart/history.cpp
  src/app/chart/history_tier.cpp
  src/app/chart/recording_feed.cpp
  src/app/chart/reduction.cpp
)
target_link_libraries(pm48_chart_core PUBLIC pm48_core pm48_row_reader)
