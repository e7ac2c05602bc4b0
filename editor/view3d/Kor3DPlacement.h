#ifndef Kor3DPlacementH
#define Kor3DPlacementH

#include <QMatrix4x4>
#include <QQuaternion>
#include <QVector3D>

/*! Translation, rotation and scale of the model or the camera of the 3D view, with the matrix
	cached until a part changes. A placement serves either as model placement (matrix()) or as
	camera placement (viewMatrix()), never as both.
*/
class Kor3DPlacement {
public:
	void setTranslation(const QVector3D & translation);
	void setRotation(const QQuaternion & rotation);
	void setScale(const QVector3D & scale);
	/*! Back to the start values: no translation, no rotation, scale 1, matrix identity, stale. */
	void reset();

	const QVector3D & translation() const { return m_translation; }
	const QQuaternion & rotation() const { return m_rotation; }
	const QVector3D & scale() const { return m_scale; }
	bool isStale() const { return m_stale; }

	/*! translate · rotate · scale, rebuilt when stale. */
	const QMatrix4x4 & matrix();
	/*! The world-to-camera matrix of a camera at this placement: rotate(conjugate) ·
		translate(-translation), rebuilt when stale. */
	const QMatrix4x4 & viewMatrix();

private:
	QVector3D		m_translation = QVector3D(0, 0, 0);
	QVector3D		m_scale = QVector3D(1, 1, 1);
	QQuaternion		m_rotation;
	QMatrix4x4		m_matrix;
	bool			m_stale = true;
};

#endif // Kor3DPlacementH
