export { BorderBeam, type BorderBeamProps } from "./BorderBeam";
export { Card, type CardProps } from "./Card";
export { SpotlightSurface, type SpotlightSurfaceProps } from "./SpotlightSurface";
export { TiltCardBody, TiltCardContainer, TiltCardItem } from "./TiltCard";
export { useMouseEnter } from "./mouseEnterContext";
export { EmptyState, type EmptyStateProps } from "./EmptyState";
export { FailureNotice, type FailureNoticeProps } from "./FailureNotice";
export { LoadingState, type LoadingStateProps } from "./LoadingState";
export { ProgressBar, type ProgressBarProps } from "./ProgressBar";
