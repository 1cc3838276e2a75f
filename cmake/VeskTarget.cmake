# Options every target of the editor sets for itself, instead of globally.
#
#   vesk_target(<target> [QT])
#
# gives the target the warnings we keep clean; QT also runs moc over it
# (only the window libraries declare Q_OBJECT classes).
function(vesk_target target)
  cmake_parse_arguments(ARG "QT" "" "" ${ARGN})
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-missing-field-initializers)
  # No code reads errno after a math function: GCC then turns lrint and sqrt
  # into single instructions (the same results and rounding).
  target_compile_options(${target} PRIVATE -fno-math-errno)
  if(VESK_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(ARG_QT)
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
  endif()
endfunction()

# A library made of every source file of the folder it is declared in.
#
#   vesk_folder_library(<target> [QT] LINK <libraries...>)
function(vesk_folder_library target)
  cmake_parse_arguments(ARG "QT" "" "LINK" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${target} STATIC ${sources})
  target_link_libraries(${target} PUBLIC ${ARG_LINK})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  if(ARG_QT)
    vesk_target(${target} QT)
  else()
    vesk_target(${target})
  endif()
endfunction()
