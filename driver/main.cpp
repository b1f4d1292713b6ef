#include "recio/program_end.h"
#include "recio/units.h"

int main(int argc, char** argv) {
  recio::UnitTable::get().start(argc, argv);
  recio::stop("Program ends normally");
}
