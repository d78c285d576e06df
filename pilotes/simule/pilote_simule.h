/* The simulated reader driver's own statuses and fixed answers, for client
 * developers and tests (README.md tells the whole behaviour). The library
 * passes these statuses back to the client unchanged. */
#ifndef PILOTE_SIMULE_H
#define PILOTE_SIMULE_H

/* ProExchange: the message's first byte is the refused command (REF=). */
#define SIMULE_REFUS 0x9001
/* ProExchange: the response area is too small; *lgReponse says the length
 * needed, nothing is written. */
#define SIMULE_REPONSE_TROP_GRANDE 0x9002
/* ProConnect: the characteristics text is not understood; the channel is
 * not connected. */
#define SIMULE_CARACTERISTIQUES 0x9003
/* ProExchange: the channel was never connected, or was disconnected. */
#define SIMULE_NON_CONNECTE 0x9004

/* ProConnect: a resource of the driver ran out (its table of 256 channels
 * is full; the driver allocates no memory); nothing was connected. */
#define SIMULE_RESSOURCES 0x9005

/* The version characters ProIdentify reports. */
#define SIMULE_VERSION "S100"
/* MODE=CMD: the answer to a message starting with 'V' (no terminator). */
#define SIMULE_TEXTE_VERSION "SIMULE S100"
/* MODE=CMD: a message starting with 'S' is answered with three bytes:
 * 'S', SIMULE_ETAT_PRET, the low byte of numPAD. */
#define SIMULE_ETAT_PRET 0x00
/* LAT= accepts at most this many milliseconds. */
#define SIMULE_LATENCE_MAX 60000

#endif
