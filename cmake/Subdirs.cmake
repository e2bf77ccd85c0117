# stuntway_subdirs(a b c): adds each listed folder that has a CMakeLists.txt, so modules
# can land one at a time without touching their parent's list.
macro(stuntway_subdirs)
  foreach(_d ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_d}/CMakeLists.txt)
      add_subdirectory(${_d})
    endif()
  endforeach()
endmacro()
