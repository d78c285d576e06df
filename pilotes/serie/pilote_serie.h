/* The serial-line driver's own statuses, for clients (README.md tells each one's
 * meaning and what to do). The library passes them back unchanged. */
#ifndef PILOTE_SERIE_H
#define PILOTE_SERIE_H

/* ProConnect: the characteristics text cannot be used; nothing is kept. */
#define SERIE_CARACTERISTIQUES 0x9201
/* ProExchange: the channel is not connected (no ProConnect, or after
 * ProDisconnect or ProTermin). */
#define SERIE_NON_CONNECTE 0x9202
/* ProExchange: the answer does not fit the response area; the area holds
 * its first bytes, *lgReponse says its full length. The line stays open. */
#define SERIE_REPONSE_TROP_GRANDE 0x9203
/* ProExchange: LG=1 with a message over 255 bytes, LG=2 over 65535;
 * nothing is sent. */
#define SERIE_MESSAGE_TROP_LONG 0x9204
/* ProExchange: the device cannot be opened (absent, busy, not a serial
 * device) or refuses the speed or the frame. */
#define SERIE_OUVERTURE 0x9205
/* ProExchange: the device failed during the exchange: gone (unplugged
 * adapter, pty closed) or in error. The message is not sent again. */
#define SERIE_COUPURE 0x9206
/* ProExchange: the message not written, or no complete answer, within the
 * exchange's time; or, after a timeout, the line did not fall quiet within
 * it (nothing sent). The device stays open and is used again once quiet. */
#define SERIE_DELAI 0x9207
/* ProConnect, ProExchange: the driver's table (255 channels, 1024 lines)
 * is full; the driver allocates no memory. */
#define SERIE_MEMOIRE 0x9208

/* The version characters ProIdentify reports. */
#define SERIE_VERSION "SER1"

#endif
