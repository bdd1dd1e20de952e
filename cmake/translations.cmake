# SPDX-License-Identifier: GPL-3.0-or-later
# The translations of the texts pm48 and pm48-log add to the meter's own:
# English in the source, Simplified Chinese in src/app/translations, built
# into the programs as resources and chosen by the user's locale.
find_package(Qt6 REQUIRED COMPONENTS Core LinguistTools)
add_library(pm48_i18n STATIC ${PROJECT_SOURCE_DIR}/src/app/user_language.cpp)
target_include_directories(pm48_i18n PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(pm48_i18n PUBLIC Qt6::Core)
qt_add_translations(pm48_i18n
  TS_FILES ${PROJECT_SOURCE_DIR}/src/app/translations/pm48_zh_CN.ts
  SOURCES
    ${PROJECT_SOURCE_DIR}/src/app/window_menu.cpp
    ${PROJECT_SOURCE_DIR}/src/app/record_dialog.cpp
    ${PROJECT_SOURCE_DIR}/src/app/recording_control.cpp
    ${PROJECT_SOURCE_DIR}/src/app/chart/chart_opener.cpp
    ${PROJECT_SOURCE_DIR}/src/app/chart/chart_plot.cpp
    ${PROJECT_SOURCE_DIR}/src/app/chart/chart_window.cpp
    ${PROJECT_SOURCE_DIR}/tools/log/log_texts.cpp
    ${PROJECT_SOURCE_DIR}/src/about/version_text.cpp
  LUPDATE_OPTIONS -no-obsolete -locations none)
