// A library a report names as its ODBC driver by path. Loading it runs its constructor,
// which leaves a mark where the test asks: a mark means the report ran code of its own.
#include <cstdio>
#include <cstdlib>

__attribute__((constructor)) static void leaveMark()
{
    const char* mark = std::getenv("VELMOR_TEST_LOADED_MARK");
    if (!mark)
        return;
    if (std::FILE* file = std::fopen(mark, "w")) {
        std::fputs("loaded", file);
        std::fclose(file);
    }
}
