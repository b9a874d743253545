// Placeholder until the program shell lands: shows that the build works.
#include <cstdio>

int main() {
  std::puts("norbix " NORBIX_VERSION);
  return 0;
}
