# Helpers shared by all library folders.
#
# korvina_add_library(<name> [DEPENDS <libs>...])
#   A static library from <folder>/src/*.cpp with public headers in <folder>/include.
# korvina_add_tests(<name> [DEPENDS <libs>...])
#   A GoogleTest executable <name>Tests from <folder>/tests/*.cpp, registered with CTest.
#   The test data folder <folder>/tests/data is passed as KORVINA_TEST_DATA_DIR.
#   Every test executable links the header-only helpers of testsupport/ (KorvinaTestSupport).
# korvina_register_tests(<target> <working directory>)
#   Registers a test executable with CTest as one test that runs all its cases in one process.
# korvina_test_options(<target>)
#   The compile options of a test executable; korvina_add_tests calls it, test executables made
#   with add_executable call it themselves.

function(korvina_test_options target)
    # The sanitised build optimises the library code (-O1), so that the simulating tests finish
    # in time. The test sources themselves do little work at run time; unoptimised they compile
    # in half the time. They are checked by AddressSanitizer; the undefined-behaviour checks,
    # which make a test source take a third longer to compile, are those of the library code
    # the tests run (the test sources' own arithmetic is the tests' expectations).
    if(KORVINA_SANITIZE)
        target_compile_options(${target} PRIVATE -O0 -fno-sanitize=undefined)
    endif()
endfunction()

function(korvina_add_library name)
    cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp")
    if(NOT sources)
        message(STATUS "${name}: no sources yet")
        return()
    endif()
    # Headers are listed too, so that Qt's automoc finds the Q_OBJECT classes of the GUI libraries.
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/include/*.h")
    add_library(${name} STATIC ${sources} ${headers})
    target_include_directories(${name} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}/include")
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
endfunction()

function(korvina_add_tests name)
    if(NOT KORVINA_BUILD_TESTS)
        return()
    endif()
    cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
    file(GLOB test_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp"
                                             "${CMAKE_CURRENT_SOURCE_DIR}/tests/*.h")
    if(NOT test_sources OR NOT TARGET ${name})
        return()
    endif()
    add_executable(${name}Tests ${test_sources})
    target_link_libraries(${name}Tests PRIVATE ${name} ${ARG_DEPENDS} GTest::gtest GTest::gtest_main)
    if(TARGET KorvinaTestSupport)
        target_link_libraries(${name}Tests PRIVATE KorvinaTestSupport)
    endif()
    target_compile_definitions(${name}Tests PRIVATE
        KORVINA_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
    korvina_test_options(${name}Tests)
    target_precompile_headers(${name}Tests PRIVATE <gtest/gtest.h> <string> <vector> <map> <memory>
                              <sstream> <fstream> <filesystem> <algorithm> <cmath> <functional>)
    korvina_register_tests(${name}Tests "${CMAKE_CURRENT_BINARY_DIR}")
endfunction()

# One CTest entry per test program, not per case: starting a sanitised process costs more than
# most cases do, and one process per case made the test run several times longer than the cases.
# A failing program prints the names of its failing cases.
function(korvina_register_tests target workdir)
    add_test(NAME ${target} COMMAND ${target} WORKING_DIRECTORY "${workdir}")
    set_tests_properties(${target} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# A test program too long for one entry runs as parts, each a group of its test suites in a process
# of its own, with settings and caches of its own so that parts running at once share none. After
# the target and its working directory come pairs of a part's name and its gtest filter (suites
# joined by ':', e.g. "Conversion" "ConversionTest.*"); the part ${target}Rest runs every test that
# no filter takes, so that each test runs in exactly one part. ${target}Parts checks that each
# filter takes tests (a renamed suite leaves its part empty) and that the parts together run each
# test once.
function(korvina_register_sharded_tests target workdir)
    set(pairs ${ARGN})
    list(LENGTH pairs count)
    math(EXPR odd "${count} % 2")
    if(count EQUAL 0 OR odd)
        message(FATAL_ERROR "korvina_register_sharded_tests(${target}): pairs of a part name and a filter expected")
    endif()
    set(names "")
    set(filters "")
    set(taken "")
    while(pairs)
        list(POP_FRONT pairs name filter)
        list(APPEND names ${name})
        list(APPEND filters ${filter})
        if(taken)
            string(APPEND taken ":")
        endif()
        string(APPEND taken "${filter}")
    endwhile()
    list(APPEND names Rest)
    list(APPEND filters "-${taken}")
    foreach(name filter IN ZIP_LISTS names filters)
        set(home "${workdir}/${target}${name}")
        add_test(NAME ${target}${name} COMMAND ${target} "--gtest_filter=${filter}" WORKING_DIRECTORY "${workdir}")
        set_tests_properties(${target}${name} PROPERTIES ENVIRONMENT
            "QT_QPA_PLATFORM=offscreen;XDG_CONFIG_HOME=${home}/config;XDG_DATA_HOME=${home}/data;XDG_CACHE_HOME=${home}/cache")
    endforeach()
    # (the filters go to the script joined by '|': a list would split at the script's -D)
    list(JOIN filters "|" joined)
    add_test(NAME ${target}Parts
             COMMAND ${CMAKE_COMMAND} "-DPROGRAM=$<TARGET_FILE:${target}>" "-DFILTERS=${joined}"
                     -P "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/KorvinaCheckTestParts.cmake"
             WORKING_DIRECTORY "${workdir}")
    set_tests_properties(${target}Parts PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
