# Turns the manual's source into troff (SAIDA), gzipped beside it, and writes
# sicomgen-gui.1.gz, which points to it.
# Usage: cmake -DSCDOC=... -DFONTE=docs/sicomgen.1.scd -DSAIDA=.../sicomgen.1 -P manual.cmake

execute_process(COMMAND ${SCDOC} INPUT_FILE ${FONTE} OUTPUT_VARIABLE troff RESULT_VARIABLE rc ERROR_VARIABLE erro)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "scdoc: ${FONTE}: ${erro}")
endif()
# No hyphenation: groff's patterns are English and would cut Portuguese words.
string(REGEX REPLACE "(\n\\.TH [^\n]*\n)" "\\1.nh\n" troff "${troff}")
file(WRITE ${SAIDA} "${troff}")
get_filename_component(pasta ${SAIDA} DIRECTORY)
file(WRITE ${pasta}/sicomgen-gui.1 ".so man1/sicomgen.1\n")
foreach(f ${SAIDA} ${pasta}/sicomgen-gui.1)
  execute_process(COMMAND gzip -9 -n -f -k ${f} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "gzip ${f}")
  endif()
endforeach()
