// The game thread's body.
void game_thread_main() {}
