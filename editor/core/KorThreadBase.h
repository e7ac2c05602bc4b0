#ifndef KorThreadBaseH
#define KorThreadBaseH

#include <atomic>

#include <QString>
#include <QThread>

/*! Base of the editor's worker threads.

	The main window's queue runs one thread at a time: fetch() on the GUI thread right before
	the start, run() on the worker thread, store() on the GUI thread after finished(). run() must
	not touch GUI-side data and checks m_keepRunning between units of work.
*/
class KorThreadBase : public QThread {
	Q_OBJECT
public:
	KorThreadBase() = default;

	/*! Hands a thread created with new to the main window's queue, which takes ownership. */
	static void enqueue(KorThreadBase * thread);

	/*! Asks the thread to end early. */
	virtual void stop() { m_keepRunning = false; }
	/*! Copies what the work needs from the GUI side (GUI thread, before the start). */
	virtual void fetch() {}
	/*! Moves the results to their GUI-side owners (GUI thread, after finished()). */
	virtual void store() {}

	/*! Emits progressCaptionChanged() for totalItems -1, else progressInfoChanged(). */
	void reportProgress(int totalItems, int currentItem, QString msg);

	/*! Cleared by stop(); run() ends early when it is false. */
	std::atomic<bool>	m_keepRunning{true};

signals:
	void progressCaptionChanged(QString msg);
	void progressInfoChanged(int totalItems, int currentItem, QString msg);
};

#endif // KorThreadBaseH
