/* The TCP driver's own statuses, for clients (README.md tells each one's
 * meaning and what to do). The library passes them back unchanged. */
#ifndef PILOTE_TCP_H
#define PILOTE_TCP_H

/* ProConnect: the characteristics text cannot be used; nothing is kept. */
#define TCP_CARACTERISTIQUES 0x9101
/* ProExchange: the channel is not connected (no ProConnect, or after
 * ProDisconnect or ProTermin). */
#define TCP_NON_CONNECTE 0x9102
/* ProExchange: the answer does not fit the response area; the area holds
 * its first bytes, *lgReponse says its full length. The line stays open. */
#define TCP_REPONSE_TROP_GRANDE 0x9103
/* ProExchange: LG=1 with a message over 255 bytes, LG=2 over 65535;
 * nothing is sent. */
#define TCP_MESSAGE_TROP_LONG 0x9104
/* ProExchange: no connection: refused, host unknown or unreachable, port
 * out of range, or no answer to the connection within the time. */
#define TCP_OUVERTURE 0x9105
/* ProExchange: the connection broke during the exchange: reset, or closed
 * by the reader before its answer was complete. The message is not sent
 * again: the reader may have read it. */
#define TCP_COUPURE 0x9106
/* ProExchange: the message not written, or no complete answer, within the
 * exchange's time. */
#define TCP_DELAI 0x9107
/* ProConnect, ProExchange: the driver's table (255 channels, 1024 lines)
 * is full, or the system's resolver ran out of memory looking up the
 * host; the driver itself allocates no memory. */
#define TCP_MEMOIRE 0x9108

/* The version characters ProIdentify reports. */
#define TCP_VERSION "TCP1"

#endif
