# Runs one fuzz target for a short, repeatable while. New inputs go to a fresh
# working folder, so the seed corpus in the repository is read but never
# written, and every run starts from the same corpus and the same seed.
#
#   cmake -DFUZZER=PROGRAM -DCORPUS=SEED_FOLDER -DWORK=FOLDER -DSECONDS=N
#         [-DDICTIONARY=FILE] -P run_fuzzer.cmake
foreach(required FUZZER CORPUS WORK SECONDS)
    if(NOT DEFINED ${required})
        message(FATAL_ERROR "run_fuzzer.cmake: -D${required}=... is required")
    endif()
endforeach()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/corpus ${WORK}/findings)

set(options -seed=1 -max_total_time=${SECONDS} -timeout=10 -print_final_stats=1
    -artifact_prefix=${WORK}/findings/)
if(DICTIONARY)
    list(APPEND options -dict=${DICTIONARY})
endif()

execute_process(COMMAND ${FUZZER} ${options} ${WORK}/corpus ${CORPUS} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    file(GLOB findings ${WORK}/findings/*)
    message(FATAL_ERROR "the fuzzer stopped with ${result}; the input that did it: ${findings}\n"
        "replay it with: ${FUZZER} FILE")
endif()
