# Shared build rules of the project's targets.

# Sanitizers apply to every target of the tree, tests and libraries alike.
function(tarnwick_apply_sanitizers)
  if(TARNWICK_SANITIZE)
    string(REPLACE ";" "," sanitizers "${TARNWICK_SANITIZE}")
    add_compile_options(-fsanitize=${sanitizers} -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=${sanitizers})
  endif()
  # The fuzz target's coverage is compiled into everything it reaches.
  if(TARNWICK_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
      message(FATAL_ERROR "TARNWICK_FUZZ needs clang: configure with CC=clang CXX=clang++")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link)
  endif()
  # The environment of programs of ours that the build runs. Under the thread sanitizer: Qt's own
  # threads synchronise where it cannot see, so calls that libraries built without it make into the
  # C library are left out (as in the test run). Under the address sanitizer: what the platform
  # plugins keep until the process ends is no leak of a tool that runs once.
  if(TARNWICK_SANITIZE STREQUAL "thread")
    set(TARNWICK_BUILD_TOOL_ENV "TSAN_OPTIONS=ignore_noninstrumented_modules=1" PARENT_SCOPE)
  elseif(TARNWICK_SANITIZE MATCHES "address")
    set(TARNWICK_BUILD_TOOL_ENV "ASAN_OPTIONS=detect_leaks=0" PARENT_SCOPE)
  endif()
endfunction()

# The optimised build with debug information keeps line tables only: backtraces and the sanitizers'
# reports still name functions, files and lines, inlined ones too, and full debug information, mostly
# of Qt's, OpenCV's and GoogleTest's templates, costs a quarter more compile time. The Debug build
# keeps it for stepping through the code.
function(tarnwick_apply_debug_information)
  add_compile_options($<$<CONFIG:RelWithDebInfo>:-g1>)
  # The debug information names the checkout as ".": a clone in another folder compiles to the
  # same objects, which the compiler cache then hands out (it takes the mapped folder for its key).
  add_compile_options(-fdebug-prefix-map=${PROJECT_SOURCE_DIR}=.)
endfunction()

# Links with lld where the machine has it: it links the test programs several times faster than the
# default linker.
function(tarnwick_apply_linker)
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld TARNWICK_HAVE_LLD)
  if(TARNWICK_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endfunction()

# The image libraries fix their single- and double-precision rounding points and rely on
# wrap-around of signed integers, so the compiler must neither fuse nor reorder float arithmetic.
function(tarnwick_numeric_rules target)
  target_compile_options(${target} PRIVATE -fwrapv -ffp-contract=off -fno-fast-math -Wall -Wextra)
endfunction()

# A library of ours in two layers: NAME_core, a static library of all its code that tests link
# to reach internal types, and NAME, the shared library built from it in which only what is
# marked for export is visible.
function(tarnwick_library name)
  add_library(${name}_core STATIC ${ARGN})
  set_target_properties(${name}_core PROPERTIES
    POSITION_INDEPENDENT_CODE ON
    C_VISIBILITY_PRESET hidden
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  tarnwick_numeric_rules(${name}_core)
  # The shared library has no code of its own; CMake wants at least one source.
  file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${name}_shared.cpp CONTENT "// all code comes from ${name}_core\n")
  add_library(${name} SHARED ${CMAKE_CURRENT_BINARY_DIR}/${name}_shared.cpp)
  target_link_libraries(${name} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${name}_core>")
  target_link_options(${name} PRIVATE -Wl,--no-undefined)
endfunction()

# Whether `target` builds on Qt, directly or through the libraries it links.
function(tarnwick_links_qt target result)
  set(pending ${target})
  set(seen "")
  while(pending)
    list(POP_FRONT pending item)
    # $<LINK_ONLY:library>, $<LINK_LIBRARY:feature,library> and the like name the library last.
    string(REGEX REPLACE "^\\$<[A-Z_]+:(.*,)?([^,>]+)>$" "\\2" item "${item}")
    if(item MATCHES "^Qt5::")
      set(${result} TRUE PARENT_SCOPE)
      return()
    endif()
    if(NOT TARGET "${item}" OR item IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${item})
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(libraries ${item} ${property})
      if(libraries)
        list(APPEND pending ${libraries})
      endif()
    endforeach()
  endwhile()
  set(${result} FALSE PARENT_SCOPE)
endfunction()

# Gives a test program the precompiled headers of its kind (tests/support), once all that it links
# is known.
function(tarnwick_share_test_pch target)
  tarnwick_links_qt(${target} qt)
  if(qt)
    target_precompile_headers(${target} REUSE_FROM tarnwick_qt_test_pch)
  else()
    target_precompile_headers(${target} REUSE_FROM tarnwick_test_pch)
  endif()
endfunction()

# A GoogleTest executable registered with CTest: one test per case, or per shard (see below).
# tarnwick_gtest(target [SINGLE_THREADED] [WAITS] [SHARDS n] sources...): SINGLE_THREADED marks a
# program whose tests start no thread of any kind (pure functions, exact-value sweeps, form layouts
# without the engine client); the thread sanitizer has nothing to watch there, so its build leaves
# them out. In every other build a test of such a program that starts a thread fails, so a wrong
# mark shows at once. SHARDS runs the program's tests in that many processes instead of one process
# per test (see tarnwick_test_shards). WAITS marks a program whose tests run for
# minutes waiting on a clock, not on a processor (transfers held slow by a test server): they start
# first, so that on a fresh clone none of them is left to run alone at the end, and take no
# processor's worth of slots (see tarnwick_test_slots).
function(tarnwick_gtest target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "SINGLE_THREADED;WAITS" "SHARDS" "")
  tarnwick_test_slots("${arg_WAITS}" slots)
  set(labels threaded)
  set(exclude "")
  if(arg_WAITS)
    set(labels waits)
  elseif(arg_SINGLE_THREADED)
    set(labels single_threaded)
    if(TARNWICK_SANITIZE STREQUAL "thread")
      set(exclude EXCLUDE_FROM_ALL)
    endif()
  endif()
  add_executable(${target} ${exclude} ${arg_UNPARSED_ARGUMENTS})
  target_link_libraries(${target} PRIVATE tarnwick_test_support tarnwick_photograph_check GTest::gtest GTest::gmock
    GTest::gtest_main)
  # (A deferred call reads its arguments' variables when it runs: the target's name goes in as text.)
  cmake_language(EVAL CODE
    "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]] CALL tarnwick_share_test_pch [[${target}]])
     cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]] CALL tarnwick_batch_units [[${target}]] 8)")
  if(arg_SINGLE_THREADED)
    target_link_libraries(${target} PRIVATE tarnwick_single_thread_guard)
  endif()
  if(exclude)
    return()
  endif()
  if(arg_SHARDS)
    tarnwick_test_shards(${target} ${arg_SHARDS} "${labels}" "${slots}")
  else()
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS ${labels} ${slots})
  endif()
endfunction()

# Compiles the units of `target` in batches of up to `size`, each batch one unit that includes them:
# the headers its units share, Qt's, OpenCV's and GoogleTest's templates above all, are then read
# and instantiated once per batch instead of once per unit, which takes a good part off the time
# the project takes to build. A batch names its units by their paths below the checkout (found
# through -iquote), so that it reads the same in every checkout and a clone in another folder finds
# it in the compiler's cache. Units with compile settings of their own, generated ones and those of
# other targets (objects named by generator expressions) are compiled alone, as before.
function(tarnwick_batch_units target size)
  get_target_property(sources ${target} SOURCES)
  get_target_property(folder ${target} SOURCE_DIR)
  get_target_property(binary_folder ${target} BINARY_DIR)
  set(kept "")
  set(batched "")
  foreach(source ${sources})
    if(source MATCHES "^\\$<" OR NOT source MATCHES "\\.cpp$")
      list(APPEND kept "${source}")
      continue()
    endif()
    get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${folder}")
    set(own FALSE)
    foreach(property GENERATED COMPILE_DEFINITIONS COMPILE_OPTIONS INCLUDE_DIRECTORIES OBJECT_DEPENDS
        SKIP_PRECOMPILE_HEADERS)
      get_source_file_property(value "${path}" TARGET_DIRECTORY ${target} ${property})
      if(value)
        set(own TRUE)
      endif()
    endforeach()
    file(RELATIVE_PATH below "${PROJECT_SOURCE_DIR}" "${path}")
    # A unit named for an instruction set (x_avx2.cpp) holds the same code as its plain twin, by the
    # same names, compiled for that set alone.
    if(own OR below MATCHES "^\\.\\." OR below MATCHES "_avx[0-9]*\\.cpp$")
      list(APPEND kept "${path}")
    else()
      list(APPEND batched "${below}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES batched)
  list(LENGTH batched count)
  if(count LESS 2)
    return()
  endif()
  # Qt's code generators find what to generate by reading the target's units: those stay listed,
  # compiled only through their batch.
  get_target_property(moc ${target} AUTOMOC)
  get_target_property(uic ${target} AUTOUIC)
  if(moc OR uic)
    foreach(unit ${batched})
      list(APPEND kept "${PROJECT_SOURCE_DIR}/${unit}")
      set_source_files_properties("${PROJECT_SOURCE_DIR}/${unit}" TARGET_DIRECTORY ${target}
        PROPERTIES HEADER_FILE_ONLY ON)
    endforeach()
  endif()
  # Batches of even sizes, as many as `size` asks for.
  math(EXPR batches "(${count} + ${size} - 1) / ${size}")
  set(index 0)
  foreach(batch RANGE 1 ${batches})
    math(EXPR end "${count} * ${batch} / ${batches}")
    set(content "// Units of ${target}, compiled as one.\n")
    while(index LESS end)
      list(GET batched ${index} unit)
      string(APPEND content "#include \"${unit}\"\n")
      math(EXPR index "${index} + 1")
    endwhile()
    set(batch_file "${binary_folder}/${target}_batches/batch_${batch}.cpp")
    file(CONFIGURE OUTPUT "${batch_file}" CONTENT "${content}")
    list(APPEND kept "${batch_file}")
  endforeach()
  set_property(TARGET ${target} PROPERTY SOURCES ${kept})
  target_compile_options(${target} PRIVATE -iquote "${PROJECT_SOURCE_DIR}")
endfunction()

# The scheduling properties of a program's tests. A test that works a processor counts as
# TARNWICK_TEST_WEIGHT of CTest's parallel slots, a test that only waits on a clock (label waits)
# as one, and starts first. The test command runs CTest with that weight's slots per processor and
# one more per waiting test: as many working tests run at once as there are processors, whether the
# waiting ones run beside them or have ended, so the tests that wait for minutes never leave a
# processor idle. The weight must exceed the number of waiting tests.
set(TARNWICK_TEST_WEIGHT 4 CACHE INTERNAL "CTest slots of a test that works a processor")
function(tarnwick_test_slots waits result)
  if(waits)
    set(${result} COST 1000 PARENT_SCOPE)
  else()
    set(${result} PROCESSORS ${TARNWICK_TEST_WEIGHT} PARENT_SCOPE)
  endif()
endfunction()

# Every start of a test program costs a fifth of a second before its first test, and a good part of
# a second under the thread sanitizer: more than most of its tests take. A program that asks for it
# runs its tests in `shards` processes (GoogleTest's shards, target/1 ... target/n) instead of one
# process per test. The programs whose tests edit merged photographs in the main window (the panel's,
# the batch dialog's) do not ask: the window's tests share one engine client per process, and a
# document one test leaves there makes the next one's edits render it again. A failure still names
# its test in GoogleTest's output, which the test run prints. Programs cut into more shards are the
# longer ones: their shards start first, so that on a fresh clone, before CTest has measured
# anything, no long program is left to run alone at the end. (A skipped test is not a skipped
# shard: GoogleTest lists it, and the shard passes only when the rest do.)
function(tarnwick_test_shards target shards labels slots)
  foreach(index RANGE 1 ${shards})
    math(EXPR shardIndex "${index} - 1")
    add_test(NAME ${target}/${index} COMMAND ${target})
    set_tests_properties(${target}/${index} PROPERTIES LABELS ${labels} COST ${shards} ${slots}
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${shardIndex}")
  endforeach()
endfunction()

# Offscreen grabs of a test program's windows land for review in grabs/ of the folder CTest runs it
# in, its build folder. The path is relative so that its units compile alike in every checkout.
function(tarnwick_grab_dir target)
  target_compile_definitions(${target} PRIVATE TARNWICK_GRAB_DIR="grabs")
endfunction()

# A benchmark program built on Google Benchmark and the shared test photographs.
function(tarnwick_benchmark target)
  add_executable(${target} ${ARGN})
  target_link_libraries(${target} PRIVATE tarnwick_testdata benchmark::benchmark)
endfunction()

# A test program whose own write, pwrite and fsync calls pass through the seam of
# tests/support/write_seam.h, which can make them fail part-way as on a full disk.
function(tarnwick_write_seam target)
  target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/write_seam.cpp)
  target_link_options(${target} PRIVATE -Wl,--wrap=write -Wl,--wrap=pwrite -Wl,--wrap=fsync)
endfunction()

# Precompiles `header` (of cmake/precompiled) for every library and program of `dir` and its
# subfolders: the headers of Qt, OpenCV and the standard library take most of a unit's compile time.
# With qt.h, the libraries that build on Qt share one copy (tarnwick_qt_pch: position-independent,
# as Qt wants it, and with only the definitions that Qt's headers read). Other targets with at least
# four units get a copy of their own (a program's code is compiled for its position, the image
# libraries have numeric rules of their own, a library may set TARNWICK_OWN_PCH where its flags
# differ otherwise); smaller ones would spend more on it than they save.
function(tarnwick_precompile_folder dir header)
  tarnwick_folder_targets(${dir} targets)
  foreach(target ${targets})
    get_target_property(sources ${target} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    list(LENGTH sources units)
    get_target_property(type ${target} TYPE)
    get_target_property(own ${target} TARNWICK_OWN_PCH)
    tarnwick_links_qt(${target} qt)
    if(header STREQUAL qt.h AND qt AND units GREATER 0 AND NOT type STREQUAL EXECUTABLE AND NOT own)
      target_precompile_headers(${target} REUSE_FROM tarnwick_qt_pch)
    elseif(units GREATER_EQUAL 4)
      tarnwick_precompile(${target} ${header})
    endif()
  endforeach()
endfunction()

# Precompiles `header` of cmake/precompiled for `target`. CMake's unit that includes it names it as
# written here: by its path below cmake/, the unit reads the same in every checkout, so that a clone
# in another folder finds the compiler's cache of everything built on it.
function(tarnwick_precompile target header)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake)
  target_precompile_headers(${target} PRIVATE "\"precompiled/${header}\"")
endfunction()

# Compiles the code of the test or benchmark programs in `dir` at -O1 in the optimised builds: their
# units are mostly GoogleTest's, Qt's and OpenCV's templates, which take a third less time to compile
# so, while the pixel work they drive and time runs in the libraries, built as the program has them.
# The benchmarks take the tests' precompiled headers, which must be made at the level of the units
# that include them. The photographs and quality figures of tests and benchmarks (tarnwick_testdata)
# keep the build's level.
function(tarnwick_compile_test_code dir)
  tarnwick_folder_targets(${dir} targets)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|OBJECT_LIBRARY|MODULE_LIBRARY)$" AND NOT target STREQUAL tarnwick_testdata)
      target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-O1>)
    endif()
  endforeach()
endfunction()

# The targets defined in `dir` and its subfolders.
function(tarnwick_folder_targets dir result)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(folders DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(folder ${folders})
    tarnwick_folder_targets(${folder} more)
    list(APPEND targets ${more})
  endforeach()
  set(${result} ${targets} PARENT_SCOPE)
endfunction()
