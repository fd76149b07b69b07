#pragma once

// Opens the company choice screen for the accounting system and carries on from its closing: the
// main menu for the company it opened, the frame's start-up again while no company can be used, the
// end of the program when キャンセル asks for it, or the notice to restart.
void openCompanyChoiceScreen();
