# vk_area(NAME [LIBS lib...])
#   One core area: every .cpp of the calling folder becomes the object library vk_NAME.
#   LIBS are external libraries the area needs (usage requirements travel with it).
#
#   The areas form a ladder (VK_AREAS in the top CMakeLists.txt, lowest first). An area sees only
#   the headers of itself and the areas below it: its include folder holds links to just those
#   source folders, so an upward #include does not compile. It links the area right below it,
#   which brings the external libraries of all lower areas.
function(vk_area name)
  cmake_parse_arguments(A "" "" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_library(vk_${name} OBJECT ${srcs})
  target_include_directories(vk_${name} PUBLIC $<BUILD_INTERFACE:${VK_LADDER_DIR}/${name}>)
  vk_area_below(${name} below)
  if(below)
    target_link_libraries(vk_${name} PUBLIC vk_${below})
  endif()
  if(A_LIBS)
    target_link_libraries(vk_${name} PUBLIC ${A_LIBS})
  endif()
  set_property(GLOBAL APPEND PROPERTY VK_AREA_TARGETS vk_${name})
endfunction()

# vk_area_below(NAME OUT): the nearest area below NAME that has a library, or empty.
function(vk_area_below name out)
  set(result "")
  foreach(a IN LISTS VK_AREAS)
    if(a STREQUAL name)
      break()
    endif()
    if(TARGET vk_${a})
      set(result ${a})
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# vk_make_ladder(): one include folder per area under VK_LADDER_DIR, holding links to the source
# folders of that area and every area below it.
function(vk_make_ladder)
  set(visible "")
  foreach(a IN LISTS VK_AREAS)
    if(EXISTS ${PROJECT_SOURCE_DIR}/src/${a})
      list(APPEND visible ${a})
    endif()
    file(REMOVE_RECURSE ${VK_LADDER_DIR}/${a})
    file(MAKE_DIRECTORY ${VK_LADDER_DIR}/${a})
    foreach(v IN LISTS visible)
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${v} ${VK_LADDER_DIR}/${a}/${v} SYMBOLIC)
    endforeach()
  endforeach()
endfunction()

# vk_tests(NAME [AREAS area...] [LIBS lib...])
#   The tests of the calling folder: every *_test.cpp goes into one GoogleTest program NAME.
#   AREAS names the core areas it links directly (lower layers test without the upper ones);
#   without AREAS the program links the whole core.
#   Every fuzz_*.cpp becomes a libFuzzer target when VK_FUZZ is on.
function(vk_tests name)
  cmake_parse_arguments(T "" "" "AREAS;LIBS" ${ARGN})
  set(link_areas "")
  if(T_AREAS)
    foreach(a IN LISTS T_AREAS)
      list(APPEND link_areas vk_${a})
    endforeach()
  else()
    set(link_areas velorand_core)
  endif()
  if(VK_TESTS)
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
    if(srcs)
      add_executable(${name} ${srcs})
      target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
      target_link_libraries(${name} PRIVATE ${link_areas} ${T_LIBS} GTest::gtest GTest::gtest_main)
      target_compile_definitions(${name} PRIVATE
        VK_SOURCE_DIR="${PROJECT_SOURCE_DIR}" VK_BINARY_DIR="${PROJECT_BINARY_DIR}")
      # Each test carries its program's name as a label: `ctest -L test_export` runs one area.
      gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
        WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} PROPERTIES LABELS ${name})
    endif()
  endif()
  if(VK_FUZZ)
    file(GLOB fuzzers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_*.cpp)
    foreach(f IN LISTS fuzzers)
      get_filename_component(fname ${f} NAME_WE)
      add_executable(${fname} ${f})
      target_link_libraries(${fname} PRIVATE ${link_areas} ${T_LIBS})
      target_link_options(${fname} PRIVATE -fsanitize=fuzzer)
      set_property(GLOBAL APPEND PROPERTY VK_FUZZ_TARGETS ${fname})
    endforeach()
  endif()
endfunction()
