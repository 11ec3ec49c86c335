#include <cstdio>

int main() {
    std::puts("karbel 0.1.0");
    return 0;
}
