#include "KorWorkerThreadQueue.h"

#include <QProgressDialog>

#include <Panelo/Dialogs.h>
#include <ZEK/MessageRouter.h>

#include "KorThreadBase.h"

KorWorkerThreadQueue::KorWorkerThreadQueue(QWidget * parent) :
	QObject(parent),
	m_parentWidget(parent)
{
}


KorWorkerThreadQueue::~KorWorkerThreadQueue() {
	// a thread still running must end before the objects it reports to are destroyed
	for (KorThreadBase * thread : m_threads) {
		disconnect(thread, &QThread::finished, this, &KorWorkerThreadQueue::onWorkerThreadFinished);
		thread->stop();
		thread->wait();
		delete thread;
	}
}


void KorWorkerThreadQueue::queueWorkerThread(KorThreadBase * thread) {
	m_threads.append(thread);
	startNextWorkerThread();
}


void KorWorkerThreadQueue::startNextWorkerThread() {
	if (m_threads.isEmpty() || m_threads.front()->isRunning())
		return;
	KorThreadBase * head = m_threads.front();
	connect(head, &QThread::finished, this, &KorWorkerThreadQueue::onWorkerThreadFinished, Qt::QueuedConnection);
	head->fetch();
	head->start(QThread::LowPriority);
}


void KorWorkerThreadQueue::onWorkerThreadFinished() {
	// the head may have been stored already by a wait (then this is its late notice, and the
	// head now is the next thread, still running)
	if (m_threads.isEmpty() || !m_threads.front()->isFinished())
		return;
	if (m_waitDialog != nullptr && m_waitDialog->isVisible())
		m_waitDialog->accept();
	storeHead();
}


void KorWorkerThreadQueue::storeHead() {
	KorThreadBase * head = m_threads.takeFirst();
	disconnect(head, &QThread::finished, this, &KorWorkerThreadQueue::onWorkerThreadFinished);
	head->store();
	head->deleteLater();
	startNextWorkerThread();
}


bool KorWorkerThreadQueue::waitForMaterialDBThread() {
	// finished, but its notice still waits in the event queue: its results are not stored yet
	if (!m_threads.isEmpty() && m_threads.front()->isFinished() && m_threads.front()->m_keepRunning) {
		storeHead();
		return true;
	}
	if (m_threads.isEmpty() || !m_threads.front()->isRunning())
		return true;
	if (m_waitDialog == nullptr) {
		m_waitDialog = new QProgressDialog(tr("Please wait while material database is being read."),
			tr("Abort"), 0, 0, m_parentWidget);
		// the dialog is shown only by the wait, not after its minimum duration by itself
		m_waitDialog->reset();
	}
	return Panelo::Dialogs::exec(*m_waitDialog) == QDialog::Accepted;
}


void KorWorkerThreadQueue::stopRunningThread(unsigned long timeoutMs) {
	if (m_threads.isEmpty())
		return;
	KorThreadBase * head = m_threads.front();
	disconnect(head, &QThread::finished, this, &KorWorkerThreadQueue::onWorkerThreadFinished);
	head->stop();
	ZEK::postMessage(tr("Waiting for worker thread to finish.\n").toStdString(), ZEK::MessageType::Progress,
		"[KorMainWindow::closeEvent]", 1);
	ZEK::MessageRouter::instance().resetToDefault();
	head->wait(timeoutMs);
}
