# Shared compile settings and helpers that keep each folder's CMakeLists to a few lines.
add_library(vl_options INTERFACE)
target_compile_options(vl_options INTERFACE -Wall -Wextra -Wpedantic -ffp-contract=off)
if(VL_WERROR)
    target_compile_options(vl_options INTERFACE -Werror)
endif()
if(VL_SANITIZE)
    target_compile_options(vl_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                -fno-sanitize-recover=undefined)
    target_link_options(vl_options INTERFACE -fsanitize=address,undefined)
endif()

# vl_library(NAME DEPS...): a static library from every .cpp in the current folder.
function(vl_library name)
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    if(sources)
        add_library(${name} STATIC ${sources})
        target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
        target_link_libraries(${name} PUBLIC vl_options ${ARGN})
    else()
        # A folder whose code has not landed yet still offers its target to dependants.
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
        target_link_libraries(${name} INTERFACE vl_options ${ARGN})
    endif()
endfunction()

# vl_test(NAME DEPS...): one test program from every .cpp in the current folder.
function(vl_test name)
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${name} PRIVATE vl_options vl_testmain ${ARGN})
    # The test environment (silent audio, source folder) is set by the test main itself.
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST)
endfunction()

# vl_bench(NAME SOURCE DEPS...): one benchmark program.
function(vl_bench name source)
    add_executable(${name} ${source})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/bench)
    target_link_libraries(${name} PRIVATE vl_options benchmark::benchmark ${ARGN})
endfunction()

# Adds every sub-folder below the current one that has a CMakeLists.txt, so new folders need no edit here.
function(vl_add_subfolders)
    file(GLOB_RECURSE lists CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
         ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
    list(SORT lists)
    foreach(list ${lists})
        get_filename_component(dir ${list} DIRECTORY)
        add_subdirectory(${dir})
    endforeach()
endfunction()
