// The instruction count of a program that does nothing, linked with the same
// C++ run-time as the game: what bench/run.sh subtracts from the game's figures.
int main() {
  return 0;
}
