#ifndef JOBC_SubmitProgressDialogH
#define JOBC_SubmitProgressDialogH

#include <memory>

#include <QProgressDialog>

#include "JOBC/ProgressDlgNotificationHelper.h"

namespace JOBC {

/*! The cancellable progress dialog of a job upload. */
class SubmitProgressDialog : public QProgressDialog {
	Q_OBJECT
public:
	explicit SubmitProgressDialog(QWidget * parent = nullptr);

	/*! Set when the user cancels; the upload stops after the current chunk. */
	bool												m_aborted = false;
	/*! Drives this dialog from the upload. */
	std::unique_ptr<ProgressDlgNotificationHelper>		m_notification;

public slots:
	void onSubmitMessageAborted();
};

} // namespace JOBC

#endif // JOBC_SubmitProgressDialogH
