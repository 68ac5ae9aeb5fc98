/// <reference lib="webworker" />
import { startConversionWorker, type WorkerScope } from "./conversionWorkerScope";

startConversionWorker(self as unknown as WorkerScope);
