export * from "./commands";
export * from "./window";
export * from "./menu";
export * from "./hostBridge";
export { encodePdfBase64 } from "./encodePdfBase64";
export {
  createAbsentTransport,
  createHostTransport,
  createPageTransport,
  runsInsideHost,
  type ArgumentRecord,
  type BridgeTransport,
} from "./bridge";
