// Placeholder program for a folder that has no sources yet.
int main() { return 0; }
