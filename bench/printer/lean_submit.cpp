// The lean client as a program of its own, the floor of `varnel --set`:
// `lean_submit QUEUE FILE...` sends each file as a raw document on one
// connection (Create-Job and Send-Document each) and waits until the queue
// has no job left that is not completed. Exit status 0 when all were.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "submit_floors.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: lean_submit QUEUE FILE...\n");
    return 2;
  }
  std::vector<std::string> docs;
  for (int i = 2; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "lean_submit: cannot read %s\n", argv[i]);
      return 2;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    docs.push_back(bytes.str());
  }
  return bench::LeanSubmit(argv[1], docs) ? 0 : 1;
}
