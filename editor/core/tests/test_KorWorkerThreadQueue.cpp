#include <gtest/gtest.h>

#include <functional>

#include <QCoreApplication>
#include <QDialog>
#include <QRegularExpression>
#include <QSemaphore>
#include <QThread>

#include <Panelo/Dialogs.h>

#include "KorThreadBase.h"
#include "KorWorkerThreadQueue.h"

namespace {

/*! Records where and in which order the queue calls it; run() waits for the gate. */
class GatedThread : public KorThreadBase {
public:
	GatedThread(QStringList & log, const QString & name) : m_log(log), m_name(name) {}
	~GatedThread() override { m_log << m_name + ":deleted"; }

	void fetch() override { m_log << m_name + ":fetch" + (onGuiThread() ? "" : "@worker"); }
	void store() override { m_log << m_name + ":store" + (onGuiThread() ? "" : "@worker"); }
	void run() override {
		m_gate.acquire();
		m_ranToEnd = m_keepRunning;
	}
	static bool onGuiThread() { return QThread::currentThread() == QCoreApplication::instance()->thread(); }

	QSemaphore		m_gate;
	bool			m_ranToEnd = false;

private:
	QStringList &	m_log;
	QString			m_name;
};

void processEventsUntil(const std::function<bool()> & done) {
	while (!done())
		QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

} // namespace


TEST(KorWorkerThreadQueue, RunsOneThreadAtATimeWithFetchAndStoreOnTheGuiThread) {
	QStringList log;
	KorWorkerThreadQueue queue(nullptr);
	GatedThread * first = new GatedThread(log, "first");
	GatedThread * second = new GatedThread(log, "second");
	queue.queueWorkerThread(first);
	queue.queueWorkerThread(second);
	EXPECT_TRUE(first->isRunning());
	EXPECT_FALSE(second->isRunning());
	EXPECT_EQ(log, QStringList({ "first:fetch" }));

	first->m_gate.release();
	processEventsUntil([&]() { return log.contains("second:fetch"); });
	second->m_gate.release();
	processEventsUntil([&]() { return queue.isEmpty(); });
	QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
	// deletion follows the store, whenever the event loop gets to it
	const QStringList work = log.filter(QRegularExpression(":(fetch|store)"));
	EXPECT_EQ(work, QStringList({ "first:fetch", "first:store", "second:fetch", "second:store" }));
	EXPECT_GT(log.indexOf("first:deleted"), log.indexOf("first:store"));
	EXPECT_GT(log.indexOf("second:deleted"), log.indexOf("second:store"));
}


TEST(KorWorkerThreadQueue, WaitReturnsAtOnceWhenNothingRuns) {
	KorWorkerThreadQueue queue(nullptr);
	EXPECT_TRUE(queue.waitForMaterialDBThread());	// the guard fails the test on any dialog

	QStringList log;
	GatedThread * thread = new GatedThread(log, "t");
	queue.queueWorkerThread(thread);
	thread->m_gate.release();
	processEventsUntil([&]() { return queue.isEmpty(); });
	EXPECT_TRUE(queue.waitForMaterialDBThread());
}


TEST(KorWorkerThreadQueue, WaitDialogEndsAcceptedOnceTheResultsAreStored) {
	QStringList log;
	KorWorkerThreadQueue queue(nullptr);
	GatedThread * thread = new GatedThread(log, "db");
	queue.queueWorkerThread(thread);
	int shown = 0;
	Panelo::Dialogs::hooks().exec = [&](QDialog & dialog) {
		++shown;
		thread->m_gate.release();
		return dialog.exec();
	};
	EXPECT_TRUE(queue.waitForMaterialDBThread());
	EXPECT_EQ(shown, 1);
	EXPECT_TRUE(log.contains("db:store"));

	// an aborted wait gives false; the thread goes on and is stored later
	GatedThread * next = new GatedThread(log, "next");
	queue.queueWorkerThread(next);
	Panelo::Dialogs::hooks().exec = [](QDialog &) { return int(QDialog::Rejected); };
	EXPECT_FALSE(queue.waitForMaterialDBThread());
	next->m_gate.release();
	processEventsUntil([&]() { return queue.isEmpty(); });
	EXPECT_TRUE(log.contains("next:store"));
}


TEST(KorWorkerThreadQueue, StoppedThreadIsNotStored) {
	QStringList log;
	GatedThread * thread = new GatedThread(log, "t");
	{
		KorWorkerThreadQueue queue(nullptr);
		queue.queueWorkerThread(thread);
		queue.stopRunningThread(0);	// the thread still waits at its gate
		thread->m_gate.release();
		thread->wait();
		EXPECT_FALSE(thread->m_ranToEnd);
		QCoreApplication::processEvents();
		EXPECT_FALSE(log.contains("t:store"));
	}
	EXPECT_EQ(log, QStringList({ "t:fetch", "t:deleted" }));
}


TEST(KorWorkerThreadQueue, WaitStoresAFinishedHeadWhoseNoticeIsStillQueued) {
	QStringList log;
	KorWorkerThreadQueue queue(nullptr);
	GatedThread * db = new GatedThread(log, "db");
	GatedThread * next = new GatedThread(log, "next");
	queue.queueWorkerThread(db);
	queue.queueWorkerThread(next);
	db->m_gate.release();
	db->wait();		// ended; its finished() notice waits in the event queue
	ASSERT_FALSE(log.contains("db:store"));

	EXPECT_TRUE(queue.waitForMaterialDBThread());	// the guard fails the test on any dialog
	EXPECT_TRUE(log.contains("db:store"));
	EXPECT_TRUE(next->isRunning());

	// the late notice of the first thread neither stores it again nor takes the running next one
	QCoreApplication::processEvents();
	EXPECT_EQ(log.filter(":store"), QStringList({ "db:store" }));
	EXPECT_FALSE(queue.isEmpty());
	next->m_gate.release();
	processEventsUntil([&]() { return queue.isEmpty(); });
	EXPECT_EQ(log.filter(":store"), QStringList({ "db:store", "next:store" }));
}
