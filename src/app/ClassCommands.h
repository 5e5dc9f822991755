#pragma once
// The class from the command line: rosters in, the classes listed, each
// pupil's marks recorded, the scores out as CSV for the school's register.
// On the history alone: no Qt application. Names never reach standard error.

#include "app/CommandLine.h"
#include "history/QuizHistory.h"

namespace sorivan::app {

// --roster FILE --class NAME, --list-classes, --tally --class NAME. Returns
// 0, or 1 with the fault on standard error.
int runClassCommand(const CommandLine& command);

// --record N --pupil P --wrong …, or --record N --results FILE, for a quiz
// given to a class; 0, or 1 with the fault on standard error.
int recordPupilMarks(const CommandLine& command, history::QuizHistory& history,
                     const history::KeptQuiz& quiz);

} // namespace sorivan::app
