if(TARGET engine_vrm AND TARGET engine_testing AND TARGET samplegen_lib)
  mirova_bench(bench_vrm SOURCES ${CMAKE_CURRENT_LIST_DIR}/VrmBench.cpp
               DEPS engine_vrm engine_testing samplegen_lib)
endif()
