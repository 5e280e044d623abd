# Tests written as scripts. Each takes the built binary as its argument and
# exits 77 when the machine cannot provide what it needs.

# Every file-related system call of a run failed in turn with strace.
add_test(NAME FaultSweep.EveryFailedCallLeavesTheSourceWhole
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/fault_sweep.sh $<TARGET_FILE:marqueth>)
set_tests_properties(FaultSweep.EveryFailedCallLeavesTheSourceWhole PROPERTIES
                     SKIP_RETURN_CODE 77 TIMEOUT 300)
