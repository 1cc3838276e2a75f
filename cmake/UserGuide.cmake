# cmake -DREADME=... -DCOMMANDS=... -DOUTPUT=... -P UserGuide.cmake
# The user guide: the README up to its "end of the user guide" mark, then
# the command manual when there is one.
file(READ ${README} readme)
string(FIND "${readme}" "<!-- end of the user guide -->" end)
if(end LESS 0)
  message(FATAL_ERROR "${README} has no \"<!-- end of the user guide -->\" mark")
endif()
string(SUBSTRING "${readme}" 0 ${end} guide)
if(EXISTS ${COMMANDS})
  file(READ ${COMMANDS} commands)
  string(APPEND guide "\n${commands}")
endif()
file(WRITE ${OUTPUT}.part "${guide}")
file(RENAME ${OUTPUT}.part ${OUTPUT})
