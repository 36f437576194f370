#pragma once

// The exam model: the exam collection with its exams, the question sets and testlets of
// case-study exams, the questions of the nine kinds, the case-study tabs and the sections.
#include "DocumentHost.h"
#include "OXAExams.h"
#include "OXAExceptions.h"
#include "OXAPlaces.h"
#include "OXAQuestions.h"
#include "OXASections.h"
