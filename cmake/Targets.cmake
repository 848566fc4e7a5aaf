# The sources directly inside the given folders; sub-folders may belong to other targets.
function(trallex_sources result)
    set(patterns)
    foreach(folder IN LISTS ARGN)
        cmake_path(ABSOLUTE_PATH folder NORMALIZE)
        list(APPEND patterns ${folder}/*.cpp ${folder}/*.h)
    endforeach()
    file(GLOB sources CONFIGURE_DEPENDS ${patterns})
    set(${result} ${sources} PARENT_SCOPE)
endfunction()

# trallex_library(NAME FOLDERS folder... [USES target...] [MOC])
# MOC is for libraries with classes that declare signals.
function(trallex_library name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "MOC" "" "FOLDERS;USES")
    trallex_sources(sources ${arg_FOLDERS})
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${arg_USES})
    set_target_properties(${name} PROPERTIES AUTOMOC ${arg_MOC})
    set_property(GLOBAL APPEND PROPERTY TRALLEX_LIBRARIES ${name})
endfunction()

# trallex_add_folders(): adds every sub-folder that has a CMakeLists.txt.
function(trallex_add_folders)
    file(GLOB lists CONFIGURE_DEPENDS */CMakeLists.txt)
    foreach(list IN LISTS lists)
        cmake_path(GET list PARENT_PATH folder)
        add_subdirectory(${folder})
    endforeach()
endfunction()

# trallex_test(NAME [FOLDERS folder...] [FILES file...] USES target... [WIDGETS] [PREFIX text] [LABEL label])
# One test program. WIDGETS gives it an off-screen QApplication; PREFIX goes before the names of its tests.
function(trallex_test name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "WIDGETS" "PREFIX;LABEL" "FOLDERS;FILES;USES")
    trallex_sources(sources ${arg_FOLDERS})
    add_executable(${name} ${sources} ${arg_FILES})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests/bin)
    target_link_libraries(${name} PRIVATE ${arg_USES} $<IF:$<BOOL:${arg_WIDGETS}>,test_widgets_main,test_main>)
    if(NOT arg_LABEL)
        set(arg_LABEL ${name})
    endif()
    gtest_discover_tests(${name} TEST_PREFIX "${arg_PREFIX}" DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         NO_PRETTY_VALUES PROPERTIES LABELS ${arg_LABEL} TIMEOUT 600)
endfunction()

# trallex_icons(TARGET folder): embeds the folder's SVG drawings, which SvgIcon() then finds by their base names.
function(trallex_icons target folder)
    file(GLOB drawings CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${folder}/*.svg)
    qt_add_resources(${target} ${target}_icons PREFIX /icons BASE ${folder} FILES ${drawings})
endfunction()
