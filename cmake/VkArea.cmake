# vk_area(NAME [USES area...] [LIBS lib...])
#   One core area: every .cpp of the calling folder becomes the object library vk_NAME.
#   USES names the areas whose headers it includes. Each must be declared before it (the order of
#   VK_AREAS in the top CMakeLists.txt), so the areas cannot form a circle. The area sees its own
#   headers, those of the areas it uses and theirs in turn: its include folder holds links to just
#   those source folders, so any other #include does not compile. It links the areas it uses,
#   which bring their external libraries.
#   LIBS are external libraries the area needs (usage requirements travel with it).
function(vk_area name)
  cmake_parse_arguments(A "" "" "USES;LIBS" ${ARGN})
  set(visible ${name})
  foreach(used IN LISTS A_USES)
    get_property(declared GLOBAL PROPERTY VK_AREA_SEES_${used} SET)
    if(NOT declared)
      message(FATAL_ERROR "Area ${name} uses ${used}, which is not declared before it.")
    endif()
    get_property(sees GLOBAL PROPERTY VK_AREA_SEES_${used})
    list(APPEND visible ${sees})
  endforeach()
  list(REMOVE_DUPLICATES visible)
  set_property(GLOBAL PROPERTY VK_AREA_SEES_${name} ${visible})
  vk_area_include_folder(${name} "${visible}" include_dir)

  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(vk_${name} OBJECT ${srcs})
  # The own folder holds everything the area sees; the used areas' folders follow, highest first,
  # in a fixed order: an area's compile line changes only when what it sees changes, which keeps
  # the compiler cache useful.
  target_include_directories(vk_${name} PUBLIC $<BUILD_INTERFACE:${include_dir}>)
  list(REVERSE VK_AREAS)
  foreach(a IN LISTS VK_AREAS)
    if(NOT a STREQUAL name AND a IN_LIST visible)
      target_include_directories(vk_${name} PUBLIC $<BUILD_INTERFACE:${VK_AREA_INCLUDE_DIR}/${a}>)
    endif()
  endforeach()
  foreach(used IN LISTS A_USES)
    target_link_libraries(vk_${name} PUBLIC vk_${used})
  endforeach()
  if(A_LIBS)
    target_link_libraries(vk_${name} PUBLIC ${A_LIBS})
  endif()
  set_property(GLOBAL APPEND PROPERTY VK_AREA_TARGETS vk_${name})
endfunction()

# vk_area_include_folder(NAME VISIBLE OUT): a fresh folder below VK_AREA_INCLUDE_DIR holding links
# to the source folders of the areas VISIBLE; its path in OUT.
function(vk_area_include_folder name visible out)
  set(dir ${VK_AREA_INCLUDE_DIR}/${name})
  file(REMOVE_RECURSE ${dir})
  file(MAKE_DIRECTORY ${dir})
  foreach(v IN LISTS visible)
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${v} ${dir}/${v} SYMBOLIC)
  endforeach()
  set(${out} ${dir} PARENT_SCOPE)
endfunction()

# vk_tests(NAME [AREAS area...] [LIBS lib...])
#   The tests of the calling folder: every *_test.cpp goes into one GoogleTest program NAME.
#   AREAS names the core areas it links directly (an area is tested without the ones above it);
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
      gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
        WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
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
