// The game thread: it runs the whole game.
#pragma once

void game_thread_main();
