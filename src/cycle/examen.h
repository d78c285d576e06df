// The examination of a configuration file before it is installed, for the
// mirdo tool's check: the library's own loader, channel start-up and driver
// loading run on the file and tell what they meet, with the warnings of what
// the library accepts but will not do as the file seems to say.
//
// The tool includes this header (and the record layouts) and nothing else of
// the core: the rules stay here, with the code that applies them.
#ifndef MIRDO_CYCLE_EXAMEN_H
#define MIRDO_CYCLE_EXAMEN_H

#include <cstdint>

#include "frame/rapport_examen.h"

namespace mirdo {

// Examines the file at `chemin` as if its directory were the Windows
// directory, so that NomLib values resolve beside it as they will once it is
// installed. Reports to `rapport` in this order: the fault of the load if
// any, its status, the records of the tree, the channels, the drivers (each
// followed by its driver's judgment of its channels' characteristics), the
// warnings. The state record's paths come back and the tree is freed
// afterwards. Answers the load's status: CR_CONFIG_ABSENTE for a file that
// cannot be read (reported by Illisible), CR_ECHEC when a tree is already
// loaded (the library must not be started in this process).
uint16_t ExaminerConfiguration(const char *chemin, RapportExamen &rapport);

// The path of mirdo.ini as the library finds it at load, into `tampon` of
// `taille` bytes; answers its length, 0 when the Windows directory cannot be
// obtained or the path does not fit.
uint32_t CheminConfigurationInstallee(char *tampon, uint32_t taille);

}  // namespace mirdo

#endif
