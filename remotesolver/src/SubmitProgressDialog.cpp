/*
 * Shows the sending of a job in a modal dialog: notify() turns byte counts into bar values, while
 * cancelling only sets m_aborted and stops no transfer by itself.
 */
#include "JOBC/SubmitProgressDialog.h"

#include <limits>

#include <QCoreApplication>

namespace JOBC {

SubmitProgressDialog::SubmitProgressDialog(QWidget * parent) :
	QProgressDialog(parent),
	m_notification(new ProgressDlgNotificationHelper(this))
{
	setLabelText(tr("Sending job..."));
	setModal(true);
	setMinimumDuration(0);
	setAutoReset(false);
	setAutoClose(false);
	connect(this, &QProgressDialog::canceled, this, &SubmitProgressDialog::onSubmitMessageAborted);
}


void SubmitProgressDialog::onSubmitMessageAborted() {
	m_aborted = true;
}


void ProgressDlgNotificationHelper::notify(qint64 bytesSent, qint64 totalBytes) {
	// the bar counts kilobytes when the package is too large for its int range
	const qint64 scale = totalBytes > std::numeric_limits<int>::max() ? 1024 : 1;
	if (m_dlg->value() > totalBytes/scale)
		m_dlg->setValue(0);
	// 3 GiB gives scale 1024 and a maximum of 3145728.
	m_dlg->setMaximum(static_cast<int>(totalBytes/scale));
	m_dlg->setValue(static_cast<int>(bytesSent/scale));
	// Lets a click on Cancel arrive between two notifications.
	QCoreApplication::processEvents();
}

} // namespace JOBC
