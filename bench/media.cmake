if(TARGET engine_media AND TARGET engine_testing)
  mirova_bench(bench_media SOURCES ${CMAKE_CURRENT_LIST_DIR}/MediaBench.cpp DEPS engine_media engine_testing)
endif()
