export * from "./commands";
export * from "./window";
export * from "./menu";
export { encodePdfBase64 } from "./encodePdfBase64";
export { runsInsideHost, setBridgeTransport, type BridgeTransport } from "./bridge";
