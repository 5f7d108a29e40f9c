// The species editor and the Chromoscan inspector: one large modal panel over a Species record.
#pragma once

#include "sim/world.h"

// Runs the panel until DONE, Esc, Enter or a click on a menu title. The record is the species of slot
// (0 or 1) in the editor; when it is inspectRecord the panel is the Chromoscan, which shows the genes of
// one animal read-only and can only rename and save them. Changes stay in the record, the slot's active
// flag, the species file list and the species files.
void openSpeciesEditor(Species& record, int slot);

// The alleles a gene button steps to: forward with the left button, backward with the right. A gene of the
// no-friends column never holds "Follow a friend." (13), one of the no-foes row never "Avoid an enemy." (14).
int nextAllele(int allele, int friends, int foes);
int previousAllele(int allele, int friends, int foes);

// The once-per-run overview help in demo mode: 1 once the editor's or the Chromoscan's has been shown.
extern int editorOverviewShown;
extern int inspectorOverviewShown;
