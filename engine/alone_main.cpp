// The engine by itself, which must link without any story file.
int main() {
  return 0;
}
