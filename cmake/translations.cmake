# The translations of the texts pm48 and pm48-log add to the meter's own:
# English in the source, Simplified Chinese in translations/, built into the
# programs as resources and chosen by the user's locale.
find_package(Qt6 REQUIRED COMPONENTS Core)
add_library(pm48_i18n STATIC ${PROJECT_SOURCE_DIR}/src/app/user_language.cpp)
target_include_directories(pm48_i18n PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(pm48_i18n PUBLIC Qt6::Core)
