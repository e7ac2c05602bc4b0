/*
 * Passes worker threads to the application's queue and turns progress calls into signals, where a
 * total of -1 sends the text alone.
 */
#include "KorThreadBase.h"

#include "KorAppInterface.h"

void KorThreadBase::enqueue(KorThreadBase * thread) {
	KorAppInterface::instance()->queueWorkerThread(thread);
}


void KorThreadBase::reportProgress(int totalItems, int currentItem, QString msg) {
	if (totalItems == -1)
		emit progressCaptionChanged(msg);
	else
		emit progressInfoChanged(totalItems, currentItem, msg);
}
