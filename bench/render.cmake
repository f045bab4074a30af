if(TARGET engine_render AND TARGET engine_testing)
  mirova_bench(bench_render SOURCES ${CMAKE_CURRENT_LIST_DIR}/RenderBench.cpp
               DEPS engine_render engine_testing)
endif()
