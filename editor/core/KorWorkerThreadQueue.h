#ifndef KorWorkerThreadQueueH
#define KorWorkerThreadQueueH

#include <QList>
#include <QObject>

class QProgressDialog;
class QWidget;
class KorThreadBase;

/*! The queue of worker threads: runs one at a time, head first, with fetch() before the start and
	store() after finished(), both on the GUI thread. Owns the queued threads. */
class KorWorkerThreadQueue : public QObject {
	Q_OBJECT
public:
	/*! The parent widget is the parent of the wait dialog. */
	explicit KorWorkerThreadQueue(QWidget * parent);
	/*! Waits for a running thread and deletes the queued ones. */
	~KorWorkerThreadQueue() override;

	/*! Appends the thread (ownership passes to the queue) and starts the next thread. */
	void queueWorkerThread(KorThreadBase * thread);
	/*! Starts the head of the queue unless the queue is empty or the head is running. */
	void startNextWorkerThread();
	/*! True at once when no thread runs (the results of a head that has finished are stored
		first); otherwise shows the wait dialog until the running thread has finished and its
		results are stored (true) or the user aborts (false). */
	bool waitForMaterialDBThread();
	/*! Stops the running thread without storing its results and waits for it at most
		timeoutMs milliseconds; the rest of the queue is abandoned. */
	void stopRunningThread(unsigned long timeoutMs);

	bool isEmpty() const { return m_threads.isEmpty(); }

public slots:
	void onWorkerThreadFinished();

private:
	/*! Stores the results of the finished head, removes it and starts the next thread. */
	void storeHead();

	QWidget *				m_parentWidget;
	QList<KorThreadBase*>	m_threads;
	QProgressDialog *		m_waitDialog = nullptr;
};

#endif // KorWorkerThreadQueueH
